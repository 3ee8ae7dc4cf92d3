# Name, identifier and version of the product, for every build of the host (Linux, Windows, the Android server).
# Version, name and identifier are package.json's, the one place they are written (the interface reads them from
# there too); the maker and the description are set here. src/app/identity.hpp and the Windows version resource are generated from these.
# Included before project(), from a folder that sets KORVAL_RACINE or from the repository's root.
if(NOT DEFINED KORVAL_RACINE)
  set(KORVAL_RACINE "${CMAKE_CURRENT_SOURCE_DIR}")
endif()
file(READ "${KORVAL_RACINE}/package.json" KORVAL_PACKAGE_JSON)
string(JSON KORVAL_VERSION GET "${KORVAL_PACKAGE_JSON}" version)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${KORVAL_RACINE}/package.json")

string(JSON KORVAL_NOM_PRODUIT GET "${KORVAL_PACKAGE_JSON}" productName)
string(JSON KORVAL_IDENTIFIANT GET "${KORVAL_PACKAGE_JSON}" appId)
set(KORVAL_SOCIETE "korval")
set(KORVAL_DESCRIPTION "KORVAL Festivo Pro — Application hors ligne Windows")
set(KORVAL_GENERE "${CMAKE_BINARY_DIR}/generated/include")
configure_file("${KORVAL_RACINE}/src/app/identity.hpp.in" "${KORVAL_GENERE}/app/identity.hpp" @ONLY)
