#pragma once

// The removable media mounted on this system (USB sticks, memory cards, diskettes): where a
// backup or an import usually goes instead of a drive letter. Qt-free.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ee::platform {

class RemovableMedia {
public:
    virtual ~RemovableMedia() = default;
    // Their mount points, in the order they were mounted.
    virtual std::vector<std::string> mounted() = 0;
};

// The mount points in the text of /proc/mounts whose device is removable (removable says
// so for a device such as /dev/sdb1) or that lie under /media/USER or /run/media/USER, where
// the desktop mounts what is plugged in. Escapes in mount points (\040 for a blank) are
// decoded; each mount point is given once.
std::vector<std::string>
removable_mount_points(std::string_view mounts,
                       const std::function<bool(const std::string &device)> &removable,
                       const std::string &user);

// Whether the block device (/dev/sdb1, /dev/mmcblk0p1) is on a disk the kernel marks
// removable: the "removable" file of its disk below sys_class_block (/sys/class/block).
bool block_device_removable(const std::string &device,
                            const std::filesystem::path &sys_class_block = "/sys/class/block");

// Reads /proc/mounts and /sys; the user is $USER.
class LinuxRemovableMedia : public RemovableMedia {
public:
    std::vector<std::string> mounted() override;
};

} // namespace ee::platform
