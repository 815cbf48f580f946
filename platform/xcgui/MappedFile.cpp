#include "platform/xcgui/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

MappedFile::MappedFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info{};
  if (fstat(fd, &info) == 0 && info.st_size > 0) {
    void* mapped = mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped != MAP_FAILED) {
      data_ = mapped, size_ = size_t(info.st_size);
      // A font is read a table and a glyph at a time: without read-ahead around each, only
      // the pages read become resident.
      madvise(data_, size_, MADV_RANDOM);
    }
  }
  close(fd);  // the mapping holds the file
}

MappedFile::~MappedFile() {
  if (data_) munmap(data_, size_);
}
