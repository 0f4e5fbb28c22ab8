// Making the data folder.
#include "files/data_folder.h"

#include <system_error>

#include "files/messages.h"

namespace drellion {

bool AdoptLegacySettings(const std::filesystem::path& legacyFolder, const std::filesystem::path& dataDir) {
    if (legacyFolder.empty()) return false;
    std::error_code error;
    const std::filesystem::path own = dataDir / UserSettingsFileName;
    const std::filesystem::path legacy = legacyFolder / UserSettingsFileName;
    // The error_code overloads report trouble through `error` instead of throwing.
    if (std::filesystem::exists(own, error) || !std::filesystem::is_regular_file(legacy, error)) return false;
    // Without copy options, copy_file fails when the target exists, so a settings file that
    // appeared since the check is not overwritten.
    return std::filesystem::copy_file(legacy, own, error) && !error;
}

SaverPaths OpenDataFolder(const std::filesystem::path& folder, const std::filesystem::path& legacyFolder) {
    std::error_code error;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(folder, error);
    if (error) throw SaverError(MessageId::DataFolderNotMadeBecause, {folder.string(), error.message()});
    if (!std::filesystem::is_directory(folder, error)) throw SaverError(MessageId::DataFolderNotMade, {folder.string()});
    // Needs the folder to exist already. The result is ignored: a failed copy does not keep the
    // folder from opening.
    AdoptLegacySettings(legacyFolder, folder);
    return SaverPaths::In(folder);
}

}  // namespace drellion
