// Ping-pong delay: the send enters the left line, each line feeds the other, repeats darken as they fade.
#include <cstddef>

#include "music/effects.h"
#include "music/filters.h"

namespace gen::music {

// Runs the two cross-fed delay lines over the whole send.
void ApplyPingPongDelay(const std::vector<float>& send, const DelaySettings& settings, StereoBuffer& out,
                        std::vector<float>& reverbSend) {
    const std::size_t length = settings.delayFrames;
    std::vector<double> leftLine(length, 0.0);
    std::vector<double> rightLine(length, 0.0);
    Biquad lowCut = Biquad::HighPass(settings.lowCutHz, 0.707);
    OnePoleLowPass leftDamping;
    OnePoleLowPass rightDamping;
    leftDamping.Configure(settings.dampingHz);
    rightDamping.Configure(settings.dampingHz);
    std::size_t cursor = 0;
    for (std::size_t i = 0; i < send.size(); ++i) {
        const double leftEcho = leftLine[cursor];
        const double rightEcho = rightLine[cursor];
        const double input = lowCut.Process(send[i]);
        leftLine[cursor] = input + settings.feedback * rightDamping.Process(rightEcho);
        rightLine[cursor] = leftDamping.Process(leftEcho);
        cursor = cursor + 1 == length ? 0 : cursor + 1;
        out.left[i] += static_cast<float>(leftEcho * settings.wet);
        out.right[i] += static_cast<float>(rightEcho * settings.wet);
        reverbSend[i] += static_cast<float>(0.5 * (leftEcho + rightEcho) * settings.wet * settings.toReverb);
    }
}

}  // namespace gen::music
