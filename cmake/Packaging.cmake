# Two Debian packages (cpack -G DEB): korva-consumo, what a host installs beside the ERP, and
# korva-consumo-demo, the demo host, korva-sql and the test server. Library dependencies come
# from the binaries (dpkg-shlibdeps), never by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korva-consumo)
set(CPACK_PACKAGE_VENDOR "Equipe Korva")
set(CPACK_PACKAGE_CONTACT "Equipe Korva <suporte@korva.com.br>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL modulo demo)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${KORVA_PLUGIN_BUILD_DIR})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

set(CPACK_DEBIAN_MODULO_PACKAGE_NAME korva-consumo)
set(CPACK_COMPONENT_MODULO_DESCRIPTION
  "Relatório Consumo por Objeto de Custo do ERP de gestão de materiais
Módulo de relatório que o programa host do ERP carrega com dlopen e liga à
sua conexão com o banco de dados: janela de filtros, listas de pesquisa,
visualização, impressão e exportação para PDF, XLSX e CSV. Inclui o
cabeçalho C das três funções exportadas e os arquivos do pkg-config e do
CMake com que um host acha o módulo.")
# Qt's own dialogs read Portuguese with these translations.
set(CPACK_DEBIAN_MODULO_PACKAGE_RECOMMENDS qt6-translations-l10n)

set(CPACK_DEBIAN_DEMO_PACKAGE_NAME korva-consumo-demo)
set(CPACK_COMPONENT_DEMO_DESCRIPTION
  "Demonstração do relatório Consumo por Objeto de Custo
Host de demonstração, console SQL korva-sql e servidor de teste: um banco
de dados embutido que fala o SQL Oracle do módulo, com dados de
demonstração. Para demonstrações e testes; em produção o módulo usa o
banco de dados do ERP por ODBC.")
set(CPACK_DEBIAN_DEMO_PACKAGE_DEPENDS "korva-consumo (= ${PROJECT_VERSION})")
# The ERP's database on PostgreSQL (share/korva-consumo/postgresql) and its loader.
set(CPACK_DEBIAN_DEMO_PACKAGE_SUGGESTS "postgresql, postgresql-15-orafce, odbc-postgresql, python3")

# What Debian asks of every package's documentation folder.
execute_process(COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog.Debian
  OUTPUT_FILE ${PROJECT_BINARY_DIR}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
set(korva_packages ${CPACK_DEBIAN_MODULO_PACKAGE_NAME} ${CPACK_DEBIAN_DEMO_PACKAGE_NAME})
foreach(component package IN ZIP_LISTS CPACK_COMPONENTS_ALL korva_packages)
  install(FILES packaging/copyright ${PROJECT_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endforeach()

include(CPack)
