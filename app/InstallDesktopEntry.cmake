# Run by `cmake --install`: writes the menu entry for the installed program
# and installs it (listed in install_manifest.txt like every other file).
foreach(dir BINDIR DATADIR)
  if(IS_ABSOLUTE "${VR_INSTALL_${dir}}")
    set(${dir} "${VR_INSTALL_${dir}}")
  else()
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${VR_INSTALL_${dir}}")
  endif()
endforeach()

# Exec holds the path quoted, with the characters that are special inside the
# quotes escaped, and each backslash doubled once more for the entry's own
# string escapes; % is doubled for the field codes.
set(program "${BINDIR}/vornelle-reversi")
string(REPLACE "\\" "\\\\\\\\" program "${program}")
foreach(c "\"" "`" "$")
  string(REPLACE "${c}" "\\\\${c}" program "${program}")
endforeach()
string(REPLACE "%" "%%" program "${program}")
set(VR_EXEC "\"${program}\"")

configure_file("${VR_DESKTOP_TEMPLATE}" "${VR_DESKTOP_STAGING}/vornelle-reversi.desktop" @ONLY)
file(INSTALL "${VR_DESKTOP_STAGING}/vornelle-reversi.desktop"
     DESTINATION "${DATADIR}/applications")
