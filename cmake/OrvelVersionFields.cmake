# The fields of the build's version file (cmake/OrvelVersion.cmake writes it,
# a key=value line each), for the scripts that number or date what they make.
# orvel_read_version_fields(<file>) sets version, build, reason, commit,
# uncommitted and time in the caller's scope as the file gives them, leaving
# each that it does not give as it was.
function(orvel_read_version_fields file)
  file(STRINGS ${file} lines)
  foreach(line IN LISTS lines)
    if(line MATCHES "^(version|build|reason|commit|uncommitted|time)=(.*)$")
      set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()
