# Running FIR and IIR filters (FirFilter, IirFilter; the IIR recursion of each order 1 .. 16) over
# 10^6 samples. fir_filter_vs_scipy.py times them in turns with scipy.signal on one pinned core and
# prints the ratios; iir_orders_vs_other_build.py times the orders of two builds in turns.
add_executable(fir_filter_bench ${CMAKE_CURRENT_LIST_DIR}/fir_filter_bench.cpp)
target_link_libraries(fir_filter_bench PRIVATE orvel::dsp benchmark::benchmark)
