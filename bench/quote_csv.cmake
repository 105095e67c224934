# A quote CSV file read as the generator's File > Open reads it, in a process of
# its own: quote_csv_vs_pandas.py times it beside pandas.read_csv, each in a
# fresh process, and checks that both read the same values.
add_executable(quote_csv_read ${CMAKE_CURRENT_LIST_DIR}/quote_csv_read.cpp)
target_link_libraries(quote_csv_read PRIVATE orvel::workbench_logic)
