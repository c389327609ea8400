// The built libPixload.so, placed beside the test program and loaded from there as the texture
// code loads it, exports the four entry points and nothing else, and its blocks go back through
// its own free function.
#include "DecodeSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// The link /proc/self/exe names the running test program, so the library is found beside it
// whatever the current folder is. The absolute path also makes dlopen open that very file instead
// of searching the library path.
std::string PlacedLibrary() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / PIXLOAD_LIBRARY_NAME)
        .string();
}

// Names of the defined global symbols in the library's dynamic symbol table.
std::set<std::string> ExportedNames(const std::string& path) {
    // The whole file is held in memory, and every table below is a pointer into this string, which
    // must therefore stay alive and unchanged until the names are copied out.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string elf = s.str();
    std::set<std::string> names;
    // A library that could not be opened gives an empty string and so an empty set, which fails
    // the comparison in the test.
    if (elf.size() < sizeof(Elf64_Ehdr))
        return names;
    auto header = reinterpret_cast<const Elf64_Ehdr*>(elf.data());
    auto sections = reinterpret_cast<const Elf64_Shdr*>(elf.data() + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_DYNSYM)
            continue;
        // For a dynamic symbol table, sh_link is the index of the section holding its strings, and
        // each st_name is an offset into that section.
        const char* strings = elf.data() + sections[sections[i].sh_link].sh_offset;
        auto symbols = reinterpret_cast<const Elf64_Sym*>(elf.data() + sections[i].sh_offset);
        for (size_t k = 0; k < sections[i].sh_size / sizeof(Elf64_Sym); ++k) {
            int binding = ELF64_ST_BIND(symbols[k].st_info);
            // Undefined entries are what the library imports from others and do not count. Weak
            // definitions do, since other modules can bind to them as well.
            if (symbols[k].st_shndx != SHN_UNDEF && (binding == STB_GLOBAL || binding == STB_WEAK))
                names.insert(strings + symbols[k].st_name);
        }
    }
    return names;
}

TEST(LibraryExports, ExactlyTheFourEntryPoints) {
    EXPECT_EQ(ExportedNames(PlacedLibrary()),
              (std::set<std::string>{"_LoadBMP", "_LoadTGA", "_LoadJPG", "_FreeImage"}));
}

TEST(LibraryExports, LoadedByNameTheyDecodeAndFree) {
    void* library = dlopen(PlacedLibrary().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    // This local hides the C library's free for the rest of the test, so free(pixels) below goes
    // to the library that made the block.
    auto free = reinterpret_cast<PixloadFreeFn>(dlsym(library, "_FreeImage"));
    ASSERT_NE(free, nullptr);
    const char* entries[][2] = {
        {"_LoadBMP", "bmp24.bmp"}, {"_LoadTGA", "tga24.tga"}, {"_LoadJPG", "jpg.jpg"}};
    for (auto [symbol, file] : entries) {
        SCOPED_TRACE(symbol);
        auto decode = reinterpret_cast<PixloadDecodeFn>(dlsym(library, symbol));
        ASSERT_NE(decode, nullptr);
        std::string bytes = ImageBytes(file);
        int w = 0, h = 0, c = 0;
        unsigned char* pixels = decode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()), &w, &h, &c);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(w, 6);
        EXPECT_EQ(h, 3);
        EXPECT_EQ(c, 3);
        // The fixture is 6 by 3 with 3 channels, so 54 bytes are compared.
        Decoded direct = DecodeBytes(DecoderFor(file), bytes);
        EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + w * h * c), direct.pixels);
        free(pixels);
    }
    // Unloading comes last, because the function pointers lead into the library's code.
    dlclose(library);
}

} // namespace
