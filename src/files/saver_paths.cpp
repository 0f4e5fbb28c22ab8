// The file names inside the data folder and the run's own folder.
#include "files/saver_paths.h"

namespace drellion {

SaverPaths SaverPaths::In(const std::filesystem::path& dataDir) {
    return In(dataDir, dataDir);
}

SaverPaths SaverPaths::In(const std::filesystem::path& dataDir, const std::filesystem::path& runDir) {
    SaverPaths paths;
    paths.DataDir = dataDir;
    paths.RunDir = runDir;
    paths.UserSettingsPath = dataDir / UserSettingsFileName;
    paths.SettingsTxtPath = runDir / "settings.txt";
    paths.TextTxtPath = runDir / "text.txt";
    paths.TrackPath = runDir / "track.mus";
    return paths;
}

}  // namespace drellion
