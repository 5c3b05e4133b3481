// mkbundle: packs a folder tree into bundle files and their manifests (see Packer.h).
//
//   mkbundle SOURCE OUTPUT
//
// A refused pack prints "mkbundle: <file>: <reason>" and exits 1, leaving OUTPUT as it was when
// the refusal comes from what is packed.
#include <exception>
#include <iostream>

#include "mkbundle/Packer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: mkbundle SOURCE OUTPUT\n";
        return 2;
    }
    try {
        for (const std::string& line : Mkbundle::Pack(argv[1], argv[2])) {
            std::cout << line << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "mkbundle: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
