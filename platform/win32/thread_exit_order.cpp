// mingw-w64's C++ runtime ends a thread by calling, in the order in which they were set up, the
// clean-up of its thread_local storage and the destructors of the thread_local objects in that
// storage. The storage's clean-up is set up by the first use of any thread_local, the destructors'
// by the first thread_local object that has one; the storage is set up first, so a thread that
// ends destroys objects in freed memory, and the program crashes now and then as threads end
// (a preview thread, a decoding pool's). Setting up the destructors' clean-up before anything else
// runs puts the two in the right order. Linked into every Windows program of the project.

extern "C" int __cxa_thread_atexit(void (*destructor)(void*), void* object, void* module);

namespace {

void nothing(void*) {}

[[maybe_unused]] const int destructors_first = __cxa_thread_atexit(nothing, nullptr, nullptr);

} // namespace
