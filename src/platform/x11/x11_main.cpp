// Entry point of the Linux saver. Until the show lands it lists the embedded resources.
#include <cstdio>
#include <cstring>

#include "resources/embedded_resource_table.h"

// Prints every embedded resource with its type and size.
static int ListResources() {
    for (const drellion::EmbeddedResource& resource : drellion::EmbeddedResources()) {
        std::printf("%-14s %-7s %9zu bytes\n", resource.Name, resource.Type,
                    static_cast<std::size_t>(resource.End - resource.Begin));
    }
    return 0;
}

// Dispatches on the command line.
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--list-resources") == 0) return ListResources();
    std::fprintf(stderr, "drellion: the show is not part of this build yet; try --list-resources\n");
    return 1;
}
