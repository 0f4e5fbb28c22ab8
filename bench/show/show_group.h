// Which picture group a running show loaded, told from outside it.
#pragma once

#include <string>

namespace drellion {

// The group (1 to 3) whose pictures are resident in `program`'s mapping in process `pid`: the
// show reads each picture of its group once, the other groups' stay on disk. The pictures are
// found in the program file by their bytes, so a stripped program will do. 0 when no group's
// pictures are all mostly resident.
int LoadedGroup(int pid, const std::string& program);

}  // namespace drellion
