// On a screen narrower than the window (a phone), the window, its title bar,
// menu bar and canvas, is shown scaled as a whole to the page's width; the
// program still sees its 640 x 480 client area, and web_page.js maps each
// position back to the client pixel under it. The page around it scrolls as
// any page does. In a threaded build this script runs in every worker too,
// where there is no page.
if (typeof document !== 'undefined') whenPageReady(() => {
  const frame = document.getElementById('frame');
  const shown = document.getElementById('window');
  const fit = () => {
    const body = getComputedStyle(document.body);
    const room = document.documentElement.clientWidth - parseFloat(body.marginLeft) - parseFloat(body.marginRight);
    const natural = [shown.offsetWidth, shown.offsetHeight];
    const scale = Math.min(1, room / natural[0]);
    shown.style.transformOrigin = '0 0';
    shown.style.transform = scale < 1 ? `scale(${scale})` : '';
    frame.style.width = scale < 1 ? `${natural[0] * scale}px` : '';
    frame.style.height = scale < 1 ? `${natural[1] * scale}px` : '';
  };
  new ResizeObserver(fit).observe(shown);
  window.addEventListener('resize', fit);
});
