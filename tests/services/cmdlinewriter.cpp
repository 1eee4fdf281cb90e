// Writes its own command line, as the kernel shows it, to "$EZX_ROOT/cmdline": what the task
// manager reads of a program the services started.
#include <cstdio>
#include <cstdlib>
#include <string>

int main()
{
    const char *root = std::getenv("EZX_ROOT");
    if (!root)
        return 1;
    std::FILE *in = std::fopen("/proc/self/cmdline", "rb");
    const std::string done = std::string(root) + "/cmdline";
    const std::string partial = done + ".tmp";
    std::FILE *out = std::fopen(partial.c_str(), "wb");
    if (!in || !out)
        return 1;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        std::fwrite(buffer, 1, got, out);
    std::fclose(in);
    return std::fclose(out) == 0 && std::rename(partial.c_str(), done.c_str()) == 0 ? 0 : 1;
}
