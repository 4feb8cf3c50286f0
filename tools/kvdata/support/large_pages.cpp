#include "support/large_pages.hpp"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kvdata::cli {
namespace {

constexpr std::size_t kHuge = std::size_t{2} << 20;   // the usual huge page
constexpr std::size_t kLarge = std::size_t{1} << 20;  // from here on, in huge pages

}  // namespace

void* allocate_large(std::size_t bytes) {
  if (bytes < kLarge) return ::operator new(bytes);
  // Whole huge pages, starting on a huge page's boundary.
  const std::size_t size = (bytes + kHuge - 1) / kHuge * kHuge;
  void* const p = size < bytes ? nullptr : std::aligned_alloc(kHuge, size);
  if (p == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  ::madvise(p, size, MADV_HUGEPAGE);  // a hint: without it, the usual pages
#endif
  return p;
}

void deallocate_large(void* p, std::size_t bytes) noexcept {
  if (bytes < kLarge) {
    ::operator delete(p);
  } else {
    std::free(p);
  }
}

}  // namespace kvdata::cli
