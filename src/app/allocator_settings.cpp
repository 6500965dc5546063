// jemalloc's settings for the game and its benchmarks, read by the allocator when it starts.
//
// Pages freed are kept for reuse instead of handed back to the system: the game's working set is
// set by its start-up (full-screen pictures of 8 MB each, decoded and converted), and handing
// those pages back made every later picture or screenshot fault them in anew (a screenshot 41 ->
// 66 ms). Memory then stays at the start-up's peak instead of moving under it.
extern "C" {
// NOLINTNEXTLINE: the name and type are jemalloc's
const char* malloc_conf = "dirty_decay_ms:-1,muzzy_decay_ms:-1";
}
