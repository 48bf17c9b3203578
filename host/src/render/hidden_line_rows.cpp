// The hidden-line pass's table of rejected intersections, one row per edge,
// carried here because the kernel's own routine that adds to a row reads
// past the row's end.
//
// Why: in the kernel release the machine's packages ship (7.6.3), the sort
// that keeps a row in order tests the next entry before it tests the row's
// bound, so when an edge's row is exactly full it reads the four bytes after
// the row. Under the plain allocator that lands in the next heap block and
// does nothing; under the sanitizers' allocator a row that is the last block
// of its mapping makes it a segmentation fault, at random, by heap history.
//
// How it is reached: the kernel defines the routine inline in its own
// source, emits it as a weak exported symbol and calls it through its
// procedure linkage table (two calls, both in the interference walk, none
// inlined), so the dynamic linker binds those calls to the first definition
// in the lookup order. This library is loaded before the kernel's hidden-line
// toolkit, which it brings in, so its definition is the one bound; the test
// host_hidden_line_rows_test checks both that binding and the routine.
//
// The record below is the kernel's, field for field, as that release lays it
// out (read from its constructor and the routine's own machine code): per
// row a block of parameters, a block of the other edges' indices (-1 where
// free; largest first, equal ones in the order they came, as the kernel's
// own routine keeps them and its lookup reads them) and the row's
// capacity; rows start with 8 entries and grow by 8, allocated with malloc,
// as the kernel frees them.
//
// When it can go: with a kernel release whose loop tests the bound first.
// It is compiled for 7.6.3 alone; another release builds without it (and
// the test says so) until its layout and loop are read again.
#include <Standard_OutOfMemory.hxx>
#include <Standard_Version.hxx>

#include <cstdlib>
#include <cstring>

#if OCC_VERSION_HEX == 0x070603

namespace {

// The kernel's record (its class has no virtual members and these fields
// first; the fields after them are not touched here).
struct RejectionTable {
  double** params;  // per row: each intersection's parameter on the row's edge
  int** others;     // per row: the other edge's index from 0, -1 where free
  int* capacity;    // per row: how many entries its blocks hold
};

constexpr int kGrowth = 8;  // the kernel's own step

// Lengthens a row's blocks by the kernel's step, the new entries free.
// Out of memory, the row is left as it was and the projection fails with
// the kernel's own failure (the kernel's routine wrote through a null row).
void grow_row(RejectionTable& t, int row) {
  const int old_size = t.capacity[row];
  const int size = old_size + kGrowth;
  auto* params = static_cast<double*>(std::malloc(sizeof(double) * size));
  auto* others = static_cast<int*>(std::malloc(sizeof(int) * size));
  if (!params || !others) {
    std::free(params);
    std::free(others);
    throw Standard_OutOfMemory("hidden-line rejection table: out of memory");
  }
  if (old_size > 0) {
    std::memcpy(params, t.params[row], sizeof(double) * old_size);
    std::memcpy(others, t.others[row], sizeof(int) * old_size);
  }
  for (int i = old_size; i < size; ++i) others[i] = -1;
  std::free(t.params[row]);
  std::free(t.others[row]);
  t.params[row] = params;
  t.others[row] = others;
  t.capacity[row] = size;
}

// Orders the row's filled entries (those before its first free one) by the
// other edge's index, largest first, keeping equal ones in the order they
// came; every index tested against the row's bound before it is read.
void sort_row(RejectionTable& t, int row) {
  int* others = t.others[row];
  double* params = t.params[row];
  const int size = t.capacity[row];
  for (int i = 1; i < size && others[i] != -1; ++i) {
    const int other = others[i];
    const double param = params[i];
    int j = i;
    for (; j > 0 && others[j - 1] < other; --j) {
      others[j] = others[j - 1];
      params[j] = params[j - 1];
    }
    others[j] = other;
    params[j] = param;
  }
}

}  // namespace

// The kernel's member `Set(row, other, param)` of its table, rows and others
// counted from 1: records that the row's edge meets edge `other` at `param`.
// Its symbol is the kernel's mangled name; the member's `this` comes first,
// as the calling convention passes it.
extern "C++" __attribute__((visibility("default"))) void kx_hidden_line_row_set(void* table, int row, int other,
                                                                               double param)
    __asm__("_ZN16TableauRejection3SetEiid");

void kx_hidden_line_row_set(void* table, int row, int other, double param) {
  auto& t = *static_cast<RejectionTable*>(table);
  const int r = row - 1;
  int slot = 0;
  while (slot < t.capacity[r] && t.others[r][slot] != -1) ++slot;
  if (slot == t.capacity[r]) grow_row(t, r);
  t.others[r][slot] = other - 1;
  t.params[r][slot] = param;
  sort_row(t, r);
}

#endif
