# Copies the shipped content files into flat seed folders: JSON files for the scene target,
# console scripts for the console target (file names keep their folder, with / as _).
file(GLOB_RECURSE json RELATIVE ${CONTENT} ${CONTENT}/*.json)
foreach(f IN LISTS json)
  string(REPLACE "/" "_" flat ${f})
  configure_file(${CONTENT}/${f} ${OUT}/scene/${flat} COPYONLY)
endforeach()
file(GLOB scripts RELATIVE ${CONTENT}/scripts ${CONTENT}/scripts/*.nwc)
foreach(f IN LISTS scripts)
  configure_file(${CONTENT}/scripts/${f} ${OUT}/console/${f} COPYONLY)
endforeach()
