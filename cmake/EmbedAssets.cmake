# SPDX-License-Identifier: MIT
# Carries every file of assets/ (pictures, strips, the wave, the ticker font) inside the program.
# The files are pulled in with the assembler's .incbin, which is fast even for megabytes, and a
# small table maps each file name to its bytes. Adding a file to assets/ needs no edit here.
# Files are named by their bare name ("fish1.png", "DejaVuSans.ttf"), except the art at twice the
# design size, which keeps its folder ("2x/fish1.png") since its names are those of the 1x art.
function(fishsaver_embed_assets out_sources)
  file(GLOB asset_files CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/assets/*.png"
       "${PROJECT_SOURCE_DIR}/assets/2x/*.png"
       "${PROJECT_SOURCE_DIR}/assets/*.wav"
       "${PROJECT_SOURCE_DIR}/assets/fonts/*.ttf")
  list(SORT asset_files)
  set(asm "")
  set(decls "")
  set(rows "")
  set(index 0)
  # Read-only data goes into .rodata.* on ELF and into .rdata$* on PE (Windows), where the
  # linker sorts the "$" parts into the one .rdata section; only ELF has the GNU-stack note.
  if(WIN32)
    set(section_prefix ".rdata$")
    set(section_flags "dr")
  else()
    set(section_prefix ".rodata.")
    set(section_flags "a")
  endif()
  foreach(file IN LISTS asset_files)
    get_filename_component(name "${file}" NAME)
    get_filename_component(folder "${file}" DIRECTORY)
    if(folder STREQUAL "${PROJECT_SOURCE_DIR}/assets/2x")
      set(name "2x/${name}")
    endif()
    string(APPEND asm
      "    .section ${section_prefix}fishsaver_asset_${index},\"${section_flags}\"\n"
      "    .balign 16\n"
      "    .global fishsaver_asset_${index}\n"
      "fishsaver_asset_${index}:\n"
      "    .incbin \"${file}\"\n"
      "    .global fishsaver_asset_${index}_end\n"
      "fishsaver_asset_${index}_end:\n")
    string(APPEND decls
      "extern \"C\" const unsigned char fishsaver_asset_${index}[];\n"
      "extern \"C\" const unsigned char fishsaver_asset_${index}_end[];\n")
    string(APPEND rows
      "    {\"${name}\", fishsaver_asset_${index}, fishsaver_asset_${index}_end},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  if(index EQUAL 0)
    set(rows "    {\"\", nullptr, nullptr},\n")
  endif()
  if(NOT WIN32)
    string(APPEND asm "    .section .note.GNU-stack,\"\",@progbits\n")
  endif()
  set(dir "${PROJECT_BINARY_DIR}/generated")
  file(CONFIGURE OUTPUT "${dir}/EmbeddedAssets.S" CONTENT "${asm}" @ONLY)
  file(CONFIGURE OUTPUT "${dir}/EmbeddedAssets.cpp" CONTENT
"// Generated from the files in assets/; do not edit.
#include \"core/assets/EmbeddedFiles.h\"

${decls}
namespace fish {
namespace {
struct Row {
    const char* name;
    const unsigned char* begin;
    const unsigned char* end;
};
const Row rows[] = {
${rows}};
}

std::span<const unsigned char> FindEmbeddedFile(std::string_view name)
{
    for (const Row& row : rows) {
        if (row.begin && name == row.name)
            return {row.begin, static_cast<std::size_t>(row.end - row.begin)};
    }
    return {};
}
}
" @ONLY)
  set_source_files_properties("${dir}/EmbeddedAssets.S" PROPERTIES OBJECT_DEPENDS "${asset_files}")
  set(${out_sources} "${dir}/EmbeddedAssets.S" "${dir}/EmbeddedAssets.cpp" PARENT_SCOPE)
endfunction()
