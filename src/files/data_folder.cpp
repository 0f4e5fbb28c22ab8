// Making the data folder.
#include "files/data_folder.h"

#include <system_error>

#include "files/messages.h"

namespace drellion {

SaverPaths OpenDataFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw SaverError(MessageId::DataFolderNotMadeBecause, {folder.string(), error.message()});
    if (!std::filesystem::is_directory(folder, error)) throw SaverError(MessageId::DataFolderNotMade, {folder.string()});
    return SaverPaths::In(folder);
}

}  // namespace drellion
