// mkbundle: packs a folder tree into bundle files and their manifests (see Packer.h).
//
//   mkbundle SOURCE OUTPUT
//
// A refused pack prints "mkbundle: <file>: <reason>" and exits 1, leaving OUTPUT as it was when
// the refusal comes from what is packed. A report or message that cannot be written (its stream
// goes to a full disk) is said on the other stream, and the pack exits 1.
#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "mkbundle/Packer.h"

namespace {

// Writes the text and says whether it reached the stream; the reason is in `why` when not.
bool Say(std::ostream& out, const std::string& text, std::string& why) {
    errno = 0;
    out << text << std::flush;
    if (out) {
        return true;
    }
    why = errno ? std::strerror(errno) : "the stream refused it";
    out.clear();
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: mkbundle SOURCE OUTPUT\n";
        return 2;
    }
    std::string report;
    try {
        for (const std::string& line : Mkbundle::Pack(argv[1], argv[2])) {
            report += line + "\n";
        }
    } catch (const std::exception& e) {
        const std::string message = std::string("mkbundle: ") + e.what() + "\n";
        std::string why;
        if (!Say(std::cerr, message, why)) {
            std::string ignored;
            Say(std::cout,
                message + "mkbundle: the message above could not be written to standard error: " + why + "\n",
                ignored);
        }
        return 1;
    }
    std::string why;
    if (!Say(std::cout, report, why)) {
        std::string ignored;
        Say(std::cerr,
            "mkbundle: packed " + std::string(argv[2]) +
                ", but the report could not be written to standard output: " + why + "\n",
            ignored);
        return 1;
    }
    return 0;
}
