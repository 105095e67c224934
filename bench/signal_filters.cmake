# The signal filter (10^6 samples through 2001 FIR taps and an 8th-order IIR) and the rate
# converter (10^6 samples by 3/2). signal_filters_vs_scipy.py times them in turns with
# scipy.signal on one pinned core and prints the ratios.
add_executable(signal_filters_bench ${CMAKE_CURRENT_LIST_DIR}/signal_filters_bench.cpp)
target_link_libraries(signal_filters_bench PRIVATE orvel::signal benchmark::benchmark)
