/*
 * Returns the database path from the first line of the settings file in `workDir`. When that file
 * is absent, it takes the default database there, creates it through `createDatabase` if it is
 * missing, and records its path as the settings file.
 */
#include "app/settingsfile.h"

#include <filesystem>
#include <system_error>

#include "rtl/textfile.h"

namespace app {

std::string readOrCreateSettings(const std::string& workDir,
                                 const std::function<void(const std::string& path)>& createDatabase) {
    const std::filesystem::path settings = std::filesystem::path(workDir) / SettingsFileName;
    std::error_code ec;
    // An error while checking also takes the read path, so such a file is read, not rewritten.
    if (std::filesystem::exists(settings, ec) || ec) return rtl::readFirstLine(settings);

    std::string database = (std::filesystem::path(workDir) / DefaultDatabaseName).string();
    if (!std::filesystem::exists(database, ec) && createDatabase) createDatabase(database);
    rtl::writeLines(settings, {database});
    return database;
}

}  // namespace app
