// The buffers FFTW's buffered plans take at each call, ready in the calling
// thread's heap before a long transform.
//
// A buffered step of a plan (in a long real transform's measured plan, a
// complex transform of 2^15 points copied into a buffer of its own, run 64
// times a call) asks the C library for its buffer, aligned, at each run and
// gives it back at the run's end. glibc serves a repeated aligned request of
// one size from fresh memory a few times over before it settles on one place
// (the small pieces that alignment splits off are kept in the thread's cache
// until it is full, seven of them, and keep the big one from joining what was
// freed), and a thread that ends gives that memory back: each step of the
// windows runs on a thread of its own, so every long transform wrote 3.5 MiB
// of pages new to it, a page fault each (a 4 MiB transform's second run 14 ms
// slower than its first on a virtual machine). Asking for those buffers the
// same way first, each one's pages faulted in at once, leaves the plan's own
// requests on pages that are there: one call a buffer instead of a fault a page.
//
// Tested by: platform/spl/tests/FftwBuffersTest.cpp
#pragma once

#include <fftw3.h>

#include <cstddef>
#include <string_view>

namespace spl {

// Bytes of the largest buffer that a call of the plan asks for, as its
// printed form (fftw_sprint_plan) tells of its buffered steps; 0 for none.
std::size_t FftwBufferBytes(std::string_view printedPlan);
std::size_t FftwBufferBytes(fftw_plan plan);

// Asks for buffers of that many bytes as the plan will, each one's pages
// faulted in at once, so that the plan's own requests on this thread find
// them there. Nothing for 0.
void ReadyFftwBuffers(std::size_t bytes) noexcept;

}  // namespace spl
