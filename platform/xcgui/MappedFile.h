// A file mapped read-only into memory for as long as the object lives: fonts opened at several
// sizes read their tables from one mapping instead of reading the file again for each size.
#pragma once

#include <cstddef>
#include <string>

class MappedFile {
 public:
  // Empty (data() null) when the file cannot be opened or mapped, or is empty.
  explicit MappedFile(const std::string& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const void* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  void* data_ = nullptr;
  size_t size_ = 0;
};
