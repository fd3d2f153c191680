// The product's mark shown under the HTML receipt: a rounded square with a "T" cut out,
// 32 x 38 pixels, the same shape the thermal receipt prints.
const BRAND_MARK_SVG =
  '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="38" viewBox="0 0 32 38">' +
  '<path fill="#111" fill-rule="evenodd" d="M4 3h24a4 4 0 0 1 4 4v24a4 4 0 0 1-4 4H4a4 4 0 0 1-4-4V7a4 4 0 0 1 4-4z' +
  'M7 9v5h7v16h4V14h7V9z"/></svg>';

export const BRAND_MARK_DATA_URL = `data:image/svg+xml;base64,${btoa(BRAND_MARK_SVG)}`;
