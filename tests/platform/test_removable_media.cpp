/*
 * Checks how removable media are found, using made-up data instead of the machine's own devices.
 * The first test passes a mount table as text, with a lambda saying which device is removable, and
 * compares the mount points returned. The second builds a small tree shaped like /sys in a
 * temporary folder and asks for a device's flag there.
 */
#include "platform/removable_media.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ee::platform {
namespace {

namespace fs = std::filesystem;

TEST(RemovableMedia, MountsOfRemovableDevicesAndOfTheDesktopsMediaFolders)
{
    // The table writes a space in a path as \040, and the result must hold a real space. /dev/sdb1
    // appears twice but is listed once; the line without fields is skipped.
    const char *mounts = "/dev/nvme0n1p2 / ext4 rw,relatime 0 0\n"
                         "proc /proc proc rw 0 0\n"
                         "/dev/sdb1 /mnt/usb\\040stick vfat rw 0 0\n"
                         "/dev/sdc1 /media/ann/CARD vfat rw 0 0\n"
                         "/dev/mapper/x /run/media/ann/Backup\\040Disk ext4 rw 0 0\n"
                         "/dev/sdd1 /media/bob/THEIRS vfat rw 0 0\n"
                         "/dev/sdb1 /mnt/usb\\040stick vfat rw 0 0\n"
                         "garbage\n";
    auto removable = [](const std::string &dev) { return dev == "/dev/sdb1"; };
    EXPECT_EQ(removable_mount_points(mounts, removable, "ann"),
              (std::vector<std::string>{"/mnt/usb stick", "/media/ann/CARD", "/run/media/ann/Backup Disk"}));
    // Without a user name no media folder counts, so only the lambda's device is left.
    EXPECT_EQ(removable_mount_points(mounts, removable, ""), (std::vector<std::string>{"/mnt/usb stick"}));
}

TEST(RemovableMedia, TheKernelsFlagOfThePartitionsDisk)
{
    test::TempDir sys;
    fs::create_directories(sys / "devices/usb/block/sdb/sdb1");
    fs::create_directories(sys / "devices/pci/block/sda/sda1");
    test::write_text(sys / "devices/usb/block/sdb/removable", "1\n");
    test::write_text(sys / "devices/pci/block/sda/removable", "0\n");
    fs::create_directories(sys / "class/block");
    // Only the disk's folder holds a removable file, so for sdb1 the link must be followed to
    // sdb/sdb1 and the flag read one level up.
    fs::create_directory_symlink(sys / "devices/usb/block/sdb/sdb1", sys / "class/block/sdb1");
    fs::create_directory_symlink(sys / "devices/usb/block/sdb", sys / "class/block/sdb");
    fs::create_directory_symlink(sys / "devices/pci/block/sda/sda1", sys / "class/block/sda1");
    EXPECT_TRUE(block_device_removable("/dev/sdb1", sys / "class/block"));
    EXPECT_TRUE(block_device_removable("/dev/sdb", sys / "class/block"));
    EXPECT_FALSE(block_device_removable("/dev/sda1", sys / "class/block"));
    EXPECT_FALSE(block_device_removable("/dev/sdz9", sys / "class/block"));
    EXPECT_FALSE(block_device_removable("", sys / "class/block"));
}

} // namespace
} // namespace ee::platform
