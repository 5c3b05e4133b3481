// The content packer behind mkbundle: turns the folders that SOURCE/layout.json lists into bundle
// files and their manifests below OUTPUT.
//
// SOURCE/layout.json: {"folders": [{"source": "main", "output": "Android"}]}. Each output is a
// folder inside OUTPUT. In a source folder every directory that holds an "assets" directory is one
// bundle, named by its path below the source folder; its files are its assets, at their
// lower-case paths. An optional "deps.txt" beside "assets" names the bundles it depends on, one a
// line. Each output folder gets the bundle files and the manifest bundle "Android".
//
// What is packed is checked as the game will read it: a template or scene must be a valid
// document naming registered component types only, every other data asset valid JSON, and each
// bundle must read back. Everything is checked before anything is written, so a refused pack
// leaves OUTPUT as it was. Files are replaced only when their bytes change, and a bundle that
// left the source is removed only when the folder's previous manifest lists it: mkbundle never
// deletes a file it did not write.
#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace Mkbundle {

// A pack that cannot be done; the message names the file and the reason.
class PackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Packs SOURCE into OUTPUT and returns what it did, one line for each folder ("packed main into
// OUTPUT/Android"), and warnings. Throws PackError.
std::vector<std::string> Pack(const std::filesystem::path& source, const std::filesystem::path& output);

} // namespace Mkbundle
