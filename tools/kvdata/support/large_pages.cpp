#include "support/large_pages.hpp"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kvdata::cli {

#if defined(__linux__) && defined(MADV_HUGEPAGE)
namespace {

constexpr std::size_t kHuge = std::size_t{2} << 20;   // the usual huge page
constexpr std::size_t kLarge = std::size_t{1} << 20;  // from here on, in huge pages

std::size_t rounded(std::size_t bytes) {
  return (bytes + kHuge - 1) / kHuge * kHuge;
}

}  // namespace

void* allocate_large(std::size_t bytes) {
  if (bytes < kLarge) return ::operator new(bytes);
  if (bytes > rounded(bytes)) throw std::bad_alloc();  // rounding wrapped
  // Mapped one huge page more than asked, so that the pages can start on a
  // huge page's boundary; the ends outside it are given back.
  const std::size_t size = rounded(bytes);
  void* const mapped =
      ::mmap(nullptr, size + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  auto* const begin = static_cast<char*>(mapped);
  char* const aligned = begin + (kHuge - reinterpret_cast<std::uintptr_t>(begin) % kHuge) % kHuge;
  if (aligned > begin) ::munmap(begin, static_cast<std::size_t>(aligned - begin));
  const std::size_t after = static_cast<std::size_t>(begin + size + kHuge - (aligned + size));
  if (after > 0) ::munmap(aligned + size, after);
  ::madvise(aligned, size, MADV_HUGEPAGE);  // a hint: without it, the usual pages
  return aligned;
}

void deallocate_large(void* p, std::size_t bytes) noexcept {
  if (bytes < kLarge) {
    ::operator delete(p);
  } else {
    ::munmap(p, rounded(bytes));
  }
}
#else
void* allocate_large(std::size_t bytes) {
  return ::operator new(bytes);
}
void deallocate_large(void* p, std::size_t) noexcept {
  ::operator delete(p);
}
#endif

}  // namespace kvdata::cli
