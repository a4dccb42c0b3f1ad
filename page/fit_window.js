// On a screen narrower than the window (a phone), the window, its title bar,
// menu bar and canvas, is shown scaled as a whole into its place, which the
// page's style sizes to the page's width from the first layout on; the
// program still sees its 640 x 480 client area, and web_page.js maps each
// position back to the client pixel under it. The page around it scrolls as
// any page does. In a threaded build this script runs in every worker too,
// where there is no page.
if (typeof document !== 'undefined') whenPageReady(() => {
  const place = document.getElementById('window-place');
  const shown = document.getElementById('window');
  const fit = () => {
    const natural = [shown.offsetWidth, shown.offsetHeight];
    // The place keeps the window's proportions should its natural size not be the one the style expects.
    place.style.aspectRatio = `${natural[0]} / ${natural[1]}`;
    const scale = Math.min(1, place.clientWidth / natural[0]);
    shown.style.transform = scale < 1 ? `scale(${scale})` : '';
  };
  const observer = new ResizeObserver(fit);
  observer.observe(place);
  observer.observe(shown);
});
