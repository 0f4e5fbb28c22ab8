// Gamma ramps through wlr-gamma-control.
#include "platform/wayland/wayland_gamma.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdlib>

#include "display/server_key.h"
#include "platform/linux/linux_shared_record.h"
#include "wlr-gamma-control-unstable-v1-client-protocol.h"

namespace drellion {
namespace {

// The straight ramp of `size` entries, from 0 to 65535.
GammaRamps StraightRamps(std::uint32_t size) {
    GammaChannel channel(size);
    for (std::uint32_t i = 0; i < size; ++i) {
        // With 256 entries the step is 257: entry 1 is 257 and entry 255 is 65535. The 64-bit
        // product can't overflow, and a single entry becomes 65535 instead of dividing by zero.
        // WriteRamps compares against this result exactly, so the rounding must stay the same for
        // both uses.
        channel[i] = static_cast<std::uint16_t>(size > 1 ? (65535ULL * i) / (size - 1) : 65535);
    }
    return {channel, channel, channel};
}

// Writes the three channels one after the other into a memfd for set_gamma; -1 on failure.
int RampFile(const GammaRamps& ramps) {
    const int fd = memfd_create("drellion-gamma", MFD_CLOEXEC);
    if (fd < 0) return -1;
    bool written = true;
    // The protocol expects red, green, blue without gaps: 256 entries make 512 bytes a channel,
    // 1536 in all. After one short or failed write the rest are skipped.
    for (const GammaChannel* channel : {&ramps.Red, &ramps.Green, &ramps.Blue}) {
        const std::size_t bytes = channel->size() * sizeof(std::uint16_t);
        written = written && write(fd, channel->data(), bytes) == static_cast<ssize_t>(bytes);
    }
    // The offset travels with the descriptor, so without the rewind the compositor would start
    // reading at the end.
    if (!written || lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

WaylandDisplayGamma::WaylandDisplayGamma(WaylandConnection& connection) : connection_(connection) {
    // Without the manager there are no controls, and the other methods then find nothing to do.
    if (!connection_.GammaManager()) return;
    for (const auto& output : connection_.Outputs()) {
        auto control = std::make_unique<Control>();
        control->Output = output.get();
        controls_.push_back(std::move(control));
    }
    for (const auto& control : controls_) Acquire(*control);
}

WaylandDisplayGamma::~WaylandDisplayGamma() {
    for (const auto& control : controls_) Release(*control);
    // Sends the destroy requests and waits until the compositor has handled them, so the ramps are
    // given back by the time this returns.
    connection_.Roundtrip();
}

// Runs a round trip and so dispatches events, which is why it belongs to the owning thread. The
// listener is static because libwayland keeps the pointer, not a copy.
void WaylandDisplayGamma::Acquire(Control& control) {
    static const zwlr_gamma_control_v1_listener listener = {
        [](void* data, zwlr_gamma_control_v1*, std::uint32_t size) { static_cast<Control*>(data)->Size = size; },
        [](void* data, zwlr_gamma_control_v1*) { static_cast<Control*>(data)->Failed = true; }};
    control.Size = 0;
    control.Failed = false;
    control.Object = zwlr_gamma_control_manager_v1_get_gamma_control(connection_.GammaManager(), control.Output->Output);
    zwlr_gamma_control_v1_add_listener(control.Object, &listener, &control);
    connection_.Roundtrip();
    // A size still at zero after the round trip counts like a failure: the object is dropped and
    // the output has no control.
    if (control.Failed || control.Size == 0) Release(control);
}

// Size stays as it was, so WriteRamps can still recognise the straight ramp after the object has
// gone. Calling it twice is harmless.
void WaylandDisplayGamma::Release(Control& control) {
    if (!control.Object) return;
    zwlr_gamma_control_v1_destroy(control.Object);
    control.Object = nullptr;
}

bool WaylandDisplayGamma::Any() const {
    for (const auto& control : controls_) {
        if (control->Object) return true;
    }
    return false;
}

void WaylandDisplayGamma::AddNewOutputs() {
    if (!connection_.GammaManager()) return;
    for (const auto& output : connection_.Outputs()) {
        const bool known = std::any_of(controls_.begin(), controls_.end(),
                                       [&](const auto& control) { return control->Output == output.get(); });
        // Outputs whose control failed are still in the list, so they count as known and are not
        // asked for again here.
        if (known || output->Gone) continue;
        auto control = std::make_unique<Control>();
        control->Output = output.get();
        Acquire(*control);
        controls_.push_back(std::move(control));
    }
}

OutputRamps WaylandDisplayGamma::ReadRamps() {
    if (std::this_thread::get_id() == owner_) AddNewOutputs();
    OutputRamps ramps;
    for (const auto& control : controls_) {
        if (control->Object && !control->Failed && !control->Output->Gone) {
            ramps.push_back({control->Output->Connector, StraightRamps(control->Size)});
        }
    }
    return ramps;
}

bool WaylandDisplayGamma::WriteRamps(const OutputRamps& ramps) {
    if (connection_.Lost()) return false;
    const bool ownThread = std::this_thread::get_id() == owner_;
    bool any = false;
    for (const OutputRamp& ramp : ramps) {
        for (const auto& control : controls_) {
            // An output taken away gets nothing: its control failed with it.
            if (control->Output->Connector != ramp.Output || control->Output->Gone || control->Failed) continue;
            // Size outlives the object, so giving back a ramp that was already given back also
            // counts as done.
            if (control->Size != 0 && ramp.Ramps == StraightRamps(control->Size)) {
                // The output's own ramp: the compositor puts it back when the control goes.
                Release(*control);
                any = true;
                continue;
            }
            // A control released by an earlier straight ramp is asked for again here. Acquire may
            // report another size, so the lengths are checked only afterwards.
            if (!control->Object && ownThread) Acquire(*control);
            if (!control->Object || ramp.Ramps.Red.size() != control->Size || ramp.Ramps.Green.size() != control->Size ||
                ramp.Ramps.Blue.size() != control->Size) {
                continue;
            }
            const int fd = RampFile(ramp.Ramps);
            if (fd < 0) continue;
            zwlr_gamma_control_v1_set_gamma(control->Object, fd);
            // libwayland duplicates the descriptor when it queues the request, so this copy can go
            // at once.
            close(fd);
            any = true;
        }
    }
    // The round trip stands before `any` so that it runs even when no ramp was set.
    if (ownThread) return connection_.Roundtrip() && any;
    connection_.Flush();
    return !connection_.Lost() && any;
}

bool WaylandDisplayGamma::EditSharedRecord(const std::function<std::string(const std::string&)>& edit) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::filesystem::path path =
        SharedRecordPath("gamma", WaylandServerKey(connection_.Name(), runtime ? runtime : ""));
    // An empty path gives false and the edit is not run.
    return !path.empty() && EditLockedFile(path, edit);
}

}  // namespace drellion
