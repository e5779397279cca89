# The command's sources that 'gnssant import' runs on, for the programs that
# run the import without the rest of the command: the import fuzz target and
# the test that replays its seeds.
set(GNSSANT_IMPORT_SOURCES)
foreach(name cmd_import antenna_groups antex_file arguments attribute_reads attribute_table
        file_system phase_sets report rinex_name section_names terminal words output options
        number_words)
    list(APPEND GNSSANT_IMPORT_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp)
endforeach()
