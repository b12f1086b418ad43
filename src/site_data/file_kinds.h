#pragma once

#include <cstdint>

namespace zembra {

// The two kinds of database file Zembra reads, told apart by SQLite's application_id.
enum class FileKind
{
    SiteFile,      // a .zbs site file or the blank template
    Configuration, // ZBR.CFN beside the program
};

inline constexpr std::int32_t SiteFileApplicationId = 0x5A425331;      // 'ZBS1'
inline constexpr std::int32_t ConfigurationApplicationId = 0x5A424346; // 'ZBCF'

constexpr std::int32_t applicationIdOf(FileKind kind)
{
    return kind == FileKind::SiteFile ? SiteFileApplicationId : ConfigurationApplicationId;
}

} // namespace zembra
