// Nothing that allocates belongs in this file: the linker can redirect only the calls that cross object files, which
// is how allocation failures are tested.
#include "syscore/memory.h"

#include <cstdlib>

void* _SA_malloc(std::size_t size, const char* /*file*/, unsigned /*line*/) { return std::malloc(size); }

void* _SA_realloc(void* block, std::size_t size) { return std::realloc(block, size); }

void _SA_free(void* block, const char* /*file*/, unsigned /*line*/) { std::free(block); }
