#pragma once
// An allocator for the few large arrays a command fills once, such as the
// references' names and their index: where the system has them, it asks for
// transparent huge pages, so that filling megabytes takes one page fault
// per 2 MB instead of one per 4 KB (each costs microseconds, on virtual
// machines several). Smaller arrays, and systems without huge pages, get
// the usual allocation.
//
//   std::vector<Slot, LargePages<Slot>> slots(1 << 20);

#include <cstddef>

namespace kvdata::cli {

void* allocate_large(std::size_t bytes);
void deallocate_large(void* p, std::size_t bytes) noexcept;

template <class T>
struct LargePages {
  using value_type = T;
  LargePages() = default;
  template <class U>
  explicit LargePages(const LargePages<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(allocate_large(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { deallocate_large(p, n * sizeof(T)); }
  friend bool operator==(const LargePages&, const LargePages&) = default;
};

}  // namespace kvdata::cli
