// zlib's rules for a deflate stream, checked without inflating it, for the
// quick PNG decoder: libdeflate inflates some streams that zlib (the general
// decoder's inflater) refuses.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velto {

// Whether the raw deflate data p[0..n) (no zlib header or Adler-32) is a
// stream zlib inflates, to exactly out_size bytes. Stricter than zlib where
// unsure; false also when memory for the check runs out.
bool deflate_keeps_zlib_rules(const uint8_t *p, std::size_t n, uint64_t out_size);

}  // namespace velto
