# Sound components: 10 minutes of mono played from a generator and of stereo recorded from a raw
# file, through ALSA's file device (a configuration the benchmark writes; no sound card).
# signal_audio_vs_sox.py times them in turns with sox making and reading the same sound on one
# pinned core.
add_executable(signal_audio_bench ${CMAKE_CURRENT_LIST_DIR}/signal_audio_bench.cpp)
target_link_libraries(signal_audio_bench PRIVATE orvel::signal orvel::audio_testing benchmark::benchmark)
