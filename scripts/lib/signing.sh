# Authenticode signing of the shipped images with osslsigncode, SHA-256.
# Sourced by scripts/release and by the signing test; needs common.sh's log.
# Signs when ZOVREL_SIGN_PFX names a PKCS#12 file (its password in
# ZOVREL_SIGN_PASS, an RFC 3161 time-stamp server in ZOVREL_SIGN_TIMESTAMP
# when set); without a time stamp the signing time is SOURCE_DATE_EPOCH.

IMAGES=(zovrel-javaenv.exe zovrel-javaenv.com)

sign_image() {
    local image=$1
    local options=(-pkcs12 "$ZOVREL_SIGN_PFX" -h sha256 -n "Zovrel 一键配置 Java 环境"
        -i "${ZOVREL_RELEASE_HOME:-https://github.com/zovrel/javaenv}")
    if [ -n "${ZOVREL_SIGN_TIMESTAMP:-}" ]; then
        options+=(-ts "$ZOVREL_SIGN_TIMESTAMP")
    else
        # Without a time stamp the signing time is the commit's, so two
        # signings of one image are the same bytes.
        options+=(-time "$SOURCE_DATE_EPOCH")
    fi
    # The password through a pipe, not on a command line others can list.
    printf '%s' "${ZOVREL_SIGN_PASS:-}" |
        osslsigncode sign "${options[@]}" -readpass - -in "$image" -out "$image.signed" >/dev/null
    mv "$image.signed" "$image"
}

# $1: the stage folder holding the stripped images.
sign_images() {
    local stage=$1 image
    if [ -z "${ZOVREL_SIGN_PFX:-}" ]; then
        log "unsigned: ZOVREL_SIGN_PFX is not set, so the images carry no signature"
        return 0
    fi
    for image in "${IMAGES[@]}"; do
        sign_image "$stage/$image"
        osslsigncode verify -in "$stage/$image" >/dev/null 2>&1 ||
            log "signed $image; its certificate is not one this machine trusts"
    done
    log "signed with $ZOVREL_SIGN_PFX (SHA-256)"
}

