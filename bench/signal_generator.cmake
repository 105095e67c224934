# The formula generator: blocks of 10^6 samples of the sum of two tones.
# signal_generator_vs_numpy.py times it in turns with numpy's vectorised sum on one pinned core
# and prints the ratio.
add_executable(signal_generator_bench ${CMAKE_CURRENT_LIST_DIR}/signal_generator_bench.cpp)
target_link_libraries(signal_generator_bench PRIVATE orvel::signal benchmark::benchmark)
