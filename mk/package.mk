# SPDX-License-Identifier: GPL-3.0-or-later
# Install, Debian package, package test and the user guide's screenshots.
#   make install [PREFIX=/usr/local] [DESTDIR=]
#   make package        build-pkg/rudodedi_<version>_<arch>.deb, checked by lintian
#   make package-test   installs that package, runs it, removes it (needs root)
#   make screenshots    remakes docs/img/*.png under a virtual X server
PREFIX ?= /usr/local
DESTDIR ?=
PKG_BUILD ?= build-pkg
# The targets the installed files come from.
INSTALL_TARGETS = rudodedi rd_tablo_okuyucu rd_man_pages

.PHONY: install uninstall package package-test screenshots

install: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target $(INSTALL_TARGETS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Removes what the last `make install` from $(BUILD) put in place.
uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "$(BUILD)/install_manifest.txt yok"; exit 1; }
	xargs -d '\n' rm -f -- < $(BUILD)/install_manifest.txt

# The package is built in its own tree, for /usr, with all of Debian's
# hardening flags.
BUILDFLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
$(PKG_BUILD)/CMakeCache.txt:
	CXXFLAGS="$$($(BUILDFLAGS) CXXFLAGS) $$($(BUILDFLAGS) CPPFLAGS)" \
	LDFLAGS="$$($(BUILDFLAGS) LDFLAGS)" \
	  cmake -S . -B $(PKG_BUILD) -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr

package: setup $(PKG_BUILD)/CMakeCache.txt
	cmake --build $(PKG_BUILD) -j $(JOBS) --target $(INSTALL_TARGETS)
	packaging/deb-olustur.sh $(PKG_BUILD) $(PKG_BUILD) > $(PKG_BUILD)/deb-adi
	lintian --fail-on error --tag-display-limit 0 --info $$(cat $(PKG_BUILD)/deb-adi)
	@echo "Paket: $$(cat $(PKG_BUILD)/deb-adi)"

package-test: package
	cmake --build $(PKG_BUILD) -j $(JOBS) --target rudodedi-paket-denetimi
	packaging/paket-testi.sh $$(cat $(PKG_BUILD)/deb-adi) $(PKG_BUILD)

screenshots: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target rudodedi-ekran-goruntuleri rd_tablo_okuyucu
	packaging/ekran-goruntuleri.sh $(BUILD) docs/img
