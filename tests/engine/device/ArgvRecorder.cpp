// Stands in for the browser launcher in tests: writes each argument it got,
// NUL-terminated, to the file named by ZV_ARGV_OUT.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const char* out = std::getenv("ZV_ARGV_OUT");
    if (!out) return 2;
    char part[4096];
    std::snprintf(part, sizeof part, "%s.part", out);
    FILE* f = std::fopen(part, "wb");
    if (!f) return 3;
    for (int i = 1; i < argc; ++i)
        std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, f);
    std::fclose(f);
    // Appear at once and whole, so the test never reads half a file.
    return std::rename(part, out) == 0 ? 0 : 4;
}
