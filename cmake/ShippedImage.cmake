# What the shipped images have beyond their code: the load configuration
# that makes Windows take every imported DLL from System32, and a link
# without a timestamp, so that two builds of one commit are the same bytes.

set(LOAD_CONFIG_PYTHON /usr/bin/python3 CACHE FILEPATH "python3 that can import pefile")

function(add_shipped_image_settings target)
  if(MINGW)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/app/LoadConfig.c)
    # Nothing refers to the structure: without this, link-time optimisation
    # and --gc-sections drop it.
    target_link_options(${target} PRIVATE -Wl,--require-defined=__load_config_used -Wl,--no-insert-timestamp)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${LOAD_CONFIG_PYTHON} ${PROJECT_SOURCE_DIR}/cmake/set_load_configuration.py
        --nm ${CMAKE_NM} $<TARGET_FILE:${target}>
      VERBATIM)
  elseif(MSVC)
    # Microsoft's linker fills the runtime's own load configuration.
    target_link_options(${target} PRIVATE /DEPENDENTLOADFLAG:0x800)
  endif()
endfunction()
