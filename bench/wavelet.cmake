# The wavelet response on a block of 2^16 samples at 6 levels. wavelet_vs_pywt.py runs it on one
# pinned core in turns with PyWavelets' wavedec / waverec (mode "periodization").
add_executable(wavelet_bench ${CMAKE_CURRENT_LIST_DIR}/wavelet_bench.cpp)
target_link_libraries(wavelet_bench PRIVATE orvel::dsp)
