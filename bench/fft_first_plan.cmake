# First transforms of new sizes while 2^22 points are measured, by the helper
# and where the helper cannot start, beside the same first transforms alone,
# every bin of every spectrum checked (a wrong one fails it). It times by
# itself: each side is a process of its own, taking turns.
add_executable(fft_first_plan_bench ${CMAKE_CURRENT_LIST_DIR}/fft_first_plan_bench.cpp)
target_link_libraries(fft_first_plan_bench PRIVATE orvel::spl)
