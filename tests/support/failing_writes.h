// Makes saving a file fail for a while in a way that also holds when the tests run as root
// (where permission bits stop no write): on Linux the process may not grow any file past a
// limit, as on a full disk; on Windows the file is held open, so nothing can be renamed over it.
#pragma once

#include <filesystem>
#include <fstream>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

namespace drellion::test {

// While it lives, replacing `file` fails after its temporary file was made: on Linux no file
// may hold more than `limitBytes` (the write gets EFBIG, not the signal), on Windows `file`
// is open. The old file stays as it was.
class FailingWrites {
public:
    explicit FailingWrites(const std::filesystem::path& file, unsigned long limitBytes = 0) {
#ifdef _WIN32
        (void)limitBytes;
        held_.open(file, std::ios::binary);
#else
        (void)file;
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &oldLimit_);
        rlimit limit = oldLimit_;
        limit.rlim_cur = limitBytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
#endif
    }
    ~FailingWrites() {
#ifndef _WIN32
        ::setrlimit(RLIMIT_FSIZE, &oldLimit_);
        std::signal(SIGXFSZ, oldSignal_);
#endif
    }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

private:
#ifdef _WIN32
    std::ifstream held_;
#else
    rlimit oldLimit_{};
    void (*oldSignal_)(int) = nullptr;
#endif
};

}  // namespace drellion::test
