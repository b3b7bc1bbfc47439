#pragma once
// Whole transfers on host file descriptors: a transfer that a signal
// interrupts or the kernel cuts short goes on until every byte is moved.

#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace qel {

// Writes all of `bytes` to fd: one write(2) when the descriptor takes it
// whole, more after a signal or a partial write; a descriptor opened
// without blocking is waited on until it takes more. False on an error,
// with errno set.
bool WriteAll(int fd, std::string_view bytes);

// pwrite(2) and pread(2) of exactly `size` bytes at offset `at`. False on an
// error, or when the file ends before `size` bytes are read.
bool WriteAllAt(int fd, const void* data, size_t size, off_t at);
bool ReadAllAt(int fd, void* data, size_t size, off_t at);

}  // namespace qel
