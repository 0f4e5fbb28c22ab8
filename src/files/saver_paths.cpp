// The file names inside the data folder.
#include "files/saver_paths.h"


namespace drellion {

SaverPaths SaverPaths::In(const std::filesystem::path& dataDir) {
    SaverPaths paths;
    paths.DataDir = dataDir;
    paths.UserSettingsPath = dataDir / UserSettingsFileName;
    paths.SettingsTxtPath = dataDir / "settings.txt";
    paths.TextTxtPath = dataDir / "text.txt";
    paths.TrackPath = dataDir / "track.mus";
    return paths;
}

}  // namespace drellion
