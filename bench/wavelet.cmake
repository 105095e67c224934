# The wavelet response on a block of 2^16 samples at 6 levels. wavelet_vs_pywt.py times it in
# turns with PyWavelets' wavedec / waverec (mode "periodization") on one pinned core.
add_executable(wavelet_bench ${CMAKE_CURRENT_LIST_DIR}/wavelet_bench.cpp)
target_link_libraries(wavelet_bench PRIVATE orvel::signal benchmark::benchmark)
