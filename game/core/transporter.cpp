/*
 * Builds and destroys a transporter field on the PIECE base.
 */
#include "core/transporter.h"

TRANSPORTER::TRANSPORTER() = default;

TRANSPORTER::~TRANSPORTER() = default;
