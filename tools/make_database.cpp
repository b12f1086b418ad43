// Builds a database file from SQL scripts: zembra_make_database [--keep-existing] OUTPUT SCRIPT...
// The file is written under a temporary name and renamed into place, so a failed
// build never leaves a half-made database behind. With --keep-existing an OUTPUT
// that already exists is left alone (it may hold a user's data).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool readFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

bool runScripts(const std::string& databasePath, const std::vector<std::string>& scripts)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(databasePath.c_str(), &db) != SQLITE_OK) {
        std::cerr << "cannot create " << databasePath << ": " << sqlite3_errmsg(db) << '\n';
        sqlite3_close(db);
        return false;
    }
    bool ok = true;
    for (const std::string& script : scripts) {
        std::string sql;
        if (!readFile(script, sql)) {
            std::cerr << "cannot read " << script << '\n';
            ok = false;
            break;
        }
        char* message = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            std::cerr << script << ": " << (message ? message : "unknown error") << '\n';
            sqlite3_free(message);
            ok = false;
            break;
        }
    }
    if (sqlite3_close(db) != SQLITE_OK)
        ok = false;
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    bool keepExisting = false;
    if (!args.empty() && args.front() == "--keep-existing") {
        keepExisting = true;
        args.erase(args.begin());
    }
    if (args.size() < 2) {
        std::cerr << "usage: zembra_make_database [--keep-existing] OUTPUT SCRIPT...\n";
        return 2;
    }
    const std::filesystem::path output = args.front();
    const std::vector<std::string> scripts(args.begin() + 1, args.end());
    if (keepExisting && std::filesystem::exists(output))
        return 0;

    const std::filesystem::path temporary = output.string() + ".tmp";
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    if (!runScripts(temporary.string(), scripts)) {
        std::filesystem::remove(temporary, ignored);
        return 1;
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, output, renameError);
    if (renameError) {
        std::cerr << "cannot write " << output << ": " << renameError.message() << '\n';
        return 1;
    }
    return 0;
}
